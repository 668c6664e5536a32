#pragma once
// How much the renderer spends on a frame. Two levels: 2 (1024 shadow map read with one filtered
// comparison a pixel, 150 m draw distance) and 3 (2048 read with four, edges smoothed after
// drawing where the window allows it, 300 m). A level outside them is taken as the nearest of the two.
namespace render {

class QualitySettings {
  public:
    static void SetQualityLevel(int level);
    static int GetQualityLevel() { return level_; }

    static int shadowMapResolution() { return level_ >= 3 ? 2048 : 1024; }
    // The picture's edges smoothed after it is drawn (a pass over its pixels), rather than not.
    static bool smoothEdges() { return level_ >= 3; }
    static float drawDistance() { return level_ >= 3 ? 300.0f : 150.0f; }
    // Four shadow map comparisons a pixel for a softer edge, rather than one.
    static bool softShadows() { return level_ >= 3; }

  private:
    static inline int level_ = 3;
};

}  // namespace render
