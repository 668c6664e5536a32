#pragma once
// Names that content and settings give for a file in one of the game's folders (a prefab, a scene,
// a sound, an animator controller): one file of that folder, never a path out of it.
#include <string_view>

namespace services {

// Not empty, not "." or "..", and no '/' or '\' in it.
bool IsPlainName(std::string_view name);

}  // namespace services
