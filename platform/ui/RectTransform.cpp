#include "platform/ui/RectTransform.h"

namespace ui {

const engine::ComponentType& RectTransform::StaticType() {
    static const auto type = engine::TypeBuilder<RectTransform>("RectTransform")
                                 .Field("anchoredPosition", &RectTransform::anchoredPosition)
                                 .Field("sizeDelta", &RectTransform::sizeDelta)
                                 .Field("anchorMin", &RectTransform::anchorMin)
                                 .Field("anchorMax", &RectTransform::anchorMax)
                                 .Build();
    return type;
}

}  // namespace ui
