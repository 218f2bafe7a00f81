/*
 * Maps each result kind to a string literal, so the returned view stays valid for the whole run.
 */
#include "platform/net/HttpResult.h"

namespace Platform::Net {

std::string_view HttpResultKindName(HttpResultKind kind) {
    switch (kind) {
        case HttpResultKind::InProgress:
            return "InProgress";
        case HttpResultKind::Success:
            return "Success";
        case HttpResultKind::ConnectionError:
            return "ConnectionError";
        case HttpResultKind::OtherError:
            return "OtherError";
    }
    // Only a value outside the enum gets here.
    return "OtherError";
}

}  // namespace Platform::Net
