// Developer's wire tool: turns a record written as JSON into the frame the client would send, turns a
// captured frame back into JSON, and lists every message number the client knows.
//
//   echo '{"MonsterId":"m1","Amount":3}' | harrowlane-wire encode UpgradeMonsterLevel
//   echo 0902... | harrowlane-wire decode
//   harrowlane-wire list
//   harrowlane-wire sample PlayerStateUpdate     (every member filled: a template to edit)
//
// The JSON form is the registry's, derived from each record's field table, so it stays in step with
// the codec without a line per record.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/data/MessageRegistry.h"
#include "backend/net/MessageHandler.h"
#include "backend/net/RecordCodecs.h"
#include "platform/engine/Log.h"
#include "tools/HexText.h"
#include "tools/RecordSample.h"

namespace {

using Backend::Gloamkin::Data::MessageInfo;
using Backend::Gloamkin::Data::MessageRegistry;

constexpr int ExitFailure = 1;

int Fail(const std::string& message) {
    std::cerr << "harrowlane-wire: " << message << '\n';
    return ExitFailure;
}

std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record by short name, full name or message number.
const MessageInfo* FindRecord(const std::string& name) {
    if (const auto* info = MessageRegistry::Find(std::string_view(name)))
        return info;
    if (name.empty() || name.size() > 5 || name.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    const unsigned long number = std::stoul(name);
    if (number > 0xFFFF)
        return nullptr;
    return MessageRegistry::Find(static_cast<std::uint16_t>(number));
}

std::string Direction(const MessageInfo& info) {
    if (info.Nested())
        return "nested";
    if (info.Sent && info.Handled)
        return "sent, handled";
    return info.Sent ? "sent" : "handled";
}

int Encode(const std::string& name) {
    const MessageInfo* info = FindRecord(name);
    if (!info)
        return Fail(fmt::format("no record named \"{}\" (see harrowlane-wire list)", name));

    const std::string text = ReadAll(std::cin);
    // Parsed once here only for a message that says where the JSON breaks.
    try {
        const auto parsed = nlohmann::json::parse(text);
        if (!parsed.is_object())
            return Fail(fmt::format("{}: expected a JSON object on standard input", info->Name));
    } catch (const nlohmann::json::exception& e) {
        return Fail(fmt::format("malformed JSON on standard input: {}", e.what()));
    }

    std::string error;
    const auto record = info->FromJson(text, error);
    if (!record)
        return Fail(error);

    const auto* codec = Backend::Net::CodecOf(info->Number);
    if (!codec)
        return Fail(fmt::format("{} has no codec", info->Name));
    std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(info->Number & 0xFF),
                                    static_cast<std::uint8_t>(info->Number >> 8)};
    if (!codec->Encode(*record, frame, error))
        return Fail(fmt::format("{} does not encode: {}", info->Name, error));
    std::cout << Tools::ToHex(frame) << '\n';
    return 0;
}

int Decode(const std::optional<std::string>& argument) {
    const std::string text = argument ? *argument : ReadAll(std::cin);
    std::string error;
    const auto bytes = Tools::FromHex(text, error);
    if (!bytes)
        return Fail(error);

    const auto message = Backend::Net::MessageHandler::ReadMessage(*bytes);
    if (!message)
        return Fail(
            fmt::format("malformed frame: {} byte(s) cannot carry the 2-byte message number", bytes->size()));
    const MessageInfo* info = MessageRegistry::Find(message->MessageType);
    const auto* codec = info ? Backend::Net::CodecOf(info->Number) : nullptr;
    if (!info || !codec)
        return Fail(fmt::format("malformed frame: unknown message number {}", message->MessageType));

    const auto record = codec->Decode(message->Bytes, error);
    if (!record)
        return Fail(fmt::format("malformed frame: body of {} ({}) does not decode: {}", info->Name,
                                info->Number, error));

    nlohmann::ordered_json out;
    out["Number"] = info->Number;
    out["Name"] = info->Name;
    out["Record"] = nlohmann::ordered_json::parse(info->ToJson(*record));
    std::cout << out.dump() << '\n';
    return 0;
}

// A record of the class with every member filled, as JSON.
int Sample(const std::string& name) {
    const MessageInfo* info = FindRecord(name);
    if (!info)
        return Fail(fmt::format("no record named \"{}\" (see harrowlane-wire list)", name));
    std::string json;
    MessageRegistry::ForEach([&]<class T>(const MessageInfo& each) {
        if (each.Number != info->Number)
            return;
        T record;
        Tools::RecordSample().Fill(record);
        json = each.ToJson(record);
    });
    std::cout << json << '\n';
    return 0;
}

int List() {
    for (const auto& info : MessageRegistry::Messages())
        std::cout << fmt::format("{:>5}  {:<24} {}\n", info.Number, info.Name, Direction(info));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The codec and the registry log through the engine; the tool reports on standard error itself.
    Platform::Log::SetLevel(Platform::LogLevel::Error);

    CLI::App app{
        "Encode, decode and list the game server's message frames (hex is the 2-byte number, then the body)"};
    app.require_subcommand(1);

    std::string name;
    auto* encode =
        app.add_subcommand("encode", "read one record as JSON on standard input, print its frame as hex");
    encode
        ->add_option("NAME", name,
                     "record name (PlayerPos, Backend.Gloamkin.Data.PlayerPos) or message number")
        ->required();

    std::optional<std::string> hex;
    auto* decode =
        app.add_subcommand("decode", "read a frame as hex (argument or standard input), print it as JSON");
    decode->add_option("HEX", hex, "the frame; standard input when left out");

    auto* list = app.add_subcommand("list", "print every message number, its record and its direction");

    std::string sampleName;
    auto* sample =
        app.add_subcommand("sample", "print a record of the class with every member filled, as JSON");
    sample->add_option("NAME", sampleName, "record name or message number")->required();

    // Left to the parser, a word that names no subcommand is reported as a missing subcommand.
    if (argc > 1 && argv[1][0] != '-') {
        const std::string word = argv[1];
        bool known = false;
        for (const auto* sub : {encode, decode, list, sample})
            known = known || sub->get_name() == word;
        if (!known)
            return Fail(
                fmt::format("unknown subcommand \"{}\" (expected encode, decode, list or sample)", word));
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    try {
        if (encode->parsed())
            return Encode(name);
        if (decode->parsed())
            return Decode(hex);
        if (list->parsed())
            return List();
        if (sample->parsed())
            return Sample(sampleName);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return ExitFailure;
}
