/*
 * Builds an error's one-line text, leaving out any part that is zero or empty, so a NotLoggedIn
 * error without status or code reads "NotLoggedIn: GetTitleData needs a login first".
 */
#include "platform/account/AccountError.h"

namespace Platform::Account {

std::string AccountError::Report() const {
    std::string line = Error.empty() ? std::string("Error") : Error;
    if (HttpCode != 0 || ErrorCode != 0) {
        line += " (";
        if (HttpCode != 0)
            line += "HTTP " + std::to_string(HttpCode);
        if (HttpCode != 0 && ErrorCode != 0)
            line += ", ";
        if (ErrorCode != 0)
            line += "code " + std::to_string(ErrorCode);
        line += ")";
    }
    if (!ErrorMessage.empty())
        line += ": " + ErrorMessage;
    return line;
}

}  // namespace Platform::Account
