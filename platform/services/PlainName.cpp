/*
 * Tests a name by plain comparison, without touching the file system.
 */
#include "platform/services/PlainName.h"

namespace services {

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace services
