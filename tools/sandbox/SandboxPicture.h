#pragma once
// A picture the sandbox draws by code at start and serves as content under its address.
#include <string>

namespace Tools {

struct SandboxPicture {
    std::string Address;  // "Assets/Items/item_1.png"
    std::string File;     // under the bucket and badge ("items/item_1.png")
    std::string Bytes;    // the PNG file
};

}  // namespace Tools
