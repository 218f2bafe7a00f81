#pragma once
// The sound banks the sandbox's content lists: the seven text assets the client's audio manager loads
// by address, in our bank format (platform/audio/BankFormat.h), with the samples their events name,
// synthesised at start and served as WAV files beside them: a short tone or two for each interface
// sound and pickup, a step for each footstep, and for each music event a loop of four bars at 120 beats
// a minute (the world music has a layer for the world and one for battles, chosen by its
// "MusicControl" parameter). Each event plays on one of the three public buses, so the settings'
// volumes act on what is heard.
#include <string>
#include <vector>

namespace Tools {

struct SandboxBank {
    std::string Address;  // the content address the client loads ("Audio/Banks/Master")
    std::string File;     // the file under the bucket and badge ("audio/master.bank.json")
    std::string Bytes;    // the bank's JSON text
};

struct SandboxSample {
    std::string
        Address;        // the content address a bank's layer names ("Audio/Samples/sfx_ui_generic_click.wav")
    std::string File;   // the file under the bucket and badge ("audio/samples/sfx_ui_generic_click.wav")
    std::string Bytes;  // the WAV file
};

// Made once, on the first call of either.
const std::vector<SandboxBank>& SandboxBanks();
const std::vector<SandboxSample>& SandboxSamples();

}  // namespace Tools
