#pragma once
// The sound banks the sandbox's content lists: the seven text assets the client's audio manager loads
// by address, in our bank format (platform/audio/BankFormat.h). They carry no sample data (the client
// plays no sound yet), only the buses and the events the client asks for by path, with lengths, so that
// a run against the sandbox finds every bank, bus and event it looks up.
#include <string>
#include <vector>

namespace Tools {

struct SandboxBank {
    std::string Address;  // the content address the client loads ("Audio/Banks/Master")
    std::string File;     // the file under the bucket and badge ("audio/master.bank.json")
    std::string Bytes;    // the bank's JSON text
};

std::vector<SandboxBank> SandboxBanks();

}  // namespace Tools
