// The wire tool end to end: the built binary is run with its standard streams redirected to files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "backend/data/MessageRegistry.h"

#ifndef HL_WIRE_TOOL
#error "HL_WIRE_TOOL must name the built harrowlane-wire binary"
#endif

namespace {

using Json = nlohmann::ordered_json;

struct ToolRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HarrowlaneWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        // The process id keeps two runs of the suite at once from sharing a folder.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("harrowlane-wire-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs the tool with args (already shell-quoted) and input on its standard input.
    ToolRun Tool(const std::string& args, const std::string& input = "") {
        const auto in = dir_ / "in", out = dir_ / "out", err = dir_ / "err";
        std::ofstream(in, std::ios::binary) << input;
        const std::string command = std::string("'") + HL_WIRE_TOOL + "' " + args + " <'" + in.string() +
                                    "' >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        ToolRun run;
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Out = Slurp(out);
        run.Err = Slurp(err);
        return run;
    }

    // The hex of one encoded record, or a failed assertion.
    std::string EncodeHex(const std::string& name, const std::string& json) {
        const ToolRun run = Tool("encode " + name, json);
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        std::string hex = run.Out;
        while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r'))
            hex.pop_back();
        return hex;
    }

    std::filesystem::path dir_;
};

// JSON in, frame out, frame in, the same JSON out (canonical form: enumerations by name, date-times as
// the codec prints them).
struct RoundTrip {
    const char* Name;
    std::uint16_t Number;
    const char* Input;
    const char* Expected;  // null: the same as Input
};

TEST_F(HarrowlaneWireTest, EncodeThenDecodeGivesTheRecordBack) {
    const RoundTrip cases[] = {
        {"UpgradeMonsterLevel", 521, R"({"MonsterId":"m1","ItemId":7,"ItemAmount":3})", nullptr},
        {"PlayerPos", 200, R"({"PlayerId":-1,"Pos":{"X":1.5,"Y":0.0,"Z":-2.25},"Rot":90.0})", nullptr},
        // Members left out keep the constructor value; a non-optional vector still travels.
        {"PlayerPos", 200, R"({})", R"({"PlayerId":0,"Pos":{"X":0.0,"Y":0.0,"Z":0.0},"Rot":0.0})"},
        {"ItemData", 600, R"({"Id":"stack-1","ItemId":12,"Amount":40,"Created":"2021-01-01T00:00:01.250"})",
         R"({"Id":"stack-1","ItemId":12,"Amount":40,"SerialNumber":0,"Created":"2021-01-01T00:00:01.25"})"},
        // Enumerations by number come back by name; dictionaries are keyed by the enumeration's name.
        {"MonsterData", 500,
         R"({"Id":"mon-1","Type":4,"Xp":1200,"Rank":2,"Stats":{"ATK":50,"HP":300,"CritRate":5},
             "CurrentStats":{"2":120},"Abilities":[{"Id":"fire","Level":3,"Load":1},{"Id":"rest"}]})",
         R"({"Id":"mon-1","Type":4,"Xp":1200,"Rank":2,"IVs":{},"Stats":{"ATK":50,"HP":300,"CritRate":5},
             "CurrentStats":{"HP":120},"Abilities":[{"Id":"fire","Level":3,"Load":1},{"Id":"rest","Level":0,"Load":0}]})"},
        {"FeatureData", 1300, R"({"Features":[0, "DailyQuests"]})",
         R"({"Features":["DailyQuests","DailyQuests"]})"},
        {"Backend.Gloamkin.Data.ChangeRoom", 270, R"({"RoomId":"","Pos":{"X":0.0,"Y":1.0,"Z":0.0}})",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        const std::string hex = EncodeHex(std::string("'") + c.Name + "'", c.Input);
        const ToolRun decoded = Tool("decode", hex);
        ASSERT_EQ(decoded.Exit, 0) << decoded.Err;
        const Json out = Json::parse(decoded.Out);
        EXPECT_EQ(out.at("Number"), c.Number);
        const std::string shortName = std::string(c.Name).substr(std::string(c.Name).rfind('.') + 1);
        EXPECT_EQ(out.at("Name"), shortName);
        const Json expected = Json::parse(c.Expected ? c.Expected : c.Input);
        // Compare values, not member order or float spelling.
        EXPECT_EQ(nlohmann::json(out.at("Record")), nlohmann::json(expected)) << out.dump();
    }
}

// Every record class: the filled sample encodes, and decoding gives the sample back. This walks every
// member kind of every record through the JSON form and the codec.
TEST_F(HarrowlaneWireTest, EverySampleRecordSurvivesEncodeAndDecode) {
    for (const auto& info : Backend::Gloamkin::Data::MessageRegistry::Messages()) {
        SCOPED_TRACE(info.Number);
        const ToolRun sample = Tool("sample " + std::to_string(info.Number));
        ASSERT_EQ(sample.Exit, 0) << sample.Err;
        const std::string hex = EncodeHex(std::to_string(info.Number), sample.Out);
        const Json filled = Json::parse(sample.Out);
        // A filled record has a body, unless its class has no members at all.
        if (!filled.empty()) {
            EXPECT_GT(hex.size(), 4u);
        }
        const ToolRun decoded = Tool("decode " + hex);
        ASSERT_EQ(decoded.Exit, 0) << decoded.Err;
        const Json out = Json::parse(decoded.Out);
        EXPECT_EQ(out.at("Number"), info.Number);
        EXPECT_EQ(nlohmann::json(out.at("Record")), nlohmann::json(filled)) << hex;
    }
}

struct ExactFrame {
    const char* Name;
    const char* Input;
    const char* Hex;
};

TEST_F(HarrowlaneWireTest, EncodePrintsTheWholeFrameAsLowercaseHex) {
    const ExactFrame cases[] = {
        // Number 521 little-endian, then field 1 "m1", field 2 7, field 3 3.
        {"UpgradeMonsterLevel", R"({"MonsterId":"m1","ItemId":7,"ItemAmount":3})", "09020a026d3110071803"},
        // A position at the origin still carries its empty embedded vector.
        {"PlayerPos", "{}", "c8001200"},
        // -1 is sign-extended to ten bytes.
        {"PlayerPos", R"({"PlayerId":-1})", "c80008ffffffffffffffffff011200"},
        {"200", R"({"Rot":1.0})", "c80012001d0000803f"},
        {"FeatureData", "{}", "1405"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(EncodeHex(c.Name, c.Input), c.Hex);
    }
}

TEST_F(HarrowlaneWireTest, DecodeAcceptsSpacedUppercaseHexAndAnArgument) {
    const ToolRun fromInput = Tool("decode", "09 02 0A 02\n6D 31 10 07 18 03\n");
    ASSERT_EQ(fromInput.Exit, 0) << fromInput.Err;
    const ToolRun fromArgument = Tool("decode 0x09020a026d3110071803");
    ASSERT_EQ(fromArgument.Exit, 0) << fromArgument.Err;
    EXPECT_EQ(fromInput.Out, fromArgument.Out);
    EXPECT_EQ(Json::parse(fromInput.Out).at("Record").at("MonsterId"), "m1");
}

struct Failure {
    const char* Args;
    const char* Input;
    const char* Message;  // part of what standard error must say
};

TEST_F(HarrowlaneWireTest, BadInputFailsWithAMessageAndNothingOnStandardOutput) {
    const Failure cases[] = {
        {"encode NoSuchRecord", "{}", "no record named \"NoSuchRecord\""},
        {"encode UpgradeMonsterLevel", R"({"MonsterID":"m1"})", "unknown member \"MonsterID\""},
        {"encode UpgradeMonsterLevel", R"({"MonsterId":"m1")", "malformed JSON"},
        {"encode UpgradeMonsterLevel", "", "malformed JSON"},
        {"encode UpgradeMonsterLevel", "[1,2]", "expected a JSON object"},
        {"encode UpgradeMonsterLevel", R"({"ItemId":"seven"})", "ItemId"},
        {"encode UpgradeMonsterLevel", R"({"ItemId":4294967296})", "out of range"},
        {"encode MonsterData", R"({"Stats":{"Charisma":3}})", "Charisma"},
        {"encode ItemData", R"({"Created":"yesterday"})", "ISO 8601"},
        {"encode PlayerStateUpdate", R"({"Mons":[null]})", "null"},
        {"decode", "0902zz", "'z' at offset 4 is not a hex digit"},
        {"decode", "09020", "odd number of hex digits"},
        {"decode", "", "cannot carry the 2-byte message number"},
        {"decode", "09", "cannot carry the 2-byte message number"},
        {"decode", "ffff", "unknown message number 65535"},
        // Field 1 claims five bytes, two follow.
        {"decode", "09020a056d31", "does not decode"},
        // A varint that never ends.
        {"decode", "0902 10ff", "does not decode"},
        {"decode", "0902 0f", "does not decode"},
        {"", "", "subcommand"},
        {"frobnicate", "", "subcommand"},
        {"frobnicate", "", "unknown subcommand \"frobnicate\""},
        {"Decode 0902", "", "unknown subcommand \"Decode\""},
        {"", "", "A subcommand is required"},
        // Pasted text: a UTF-8 en dash, a no-break space and a vertical tab, named for what they are.
        {"decode",
         "09\xe2\x80\x93"
         "02",
         "the non-ASCII byte 0xe2 at offset 2 is not a hex digit"},
        {"decode",
         "0902\xc2\xa0"
         "0a",
         "the non-ASCII byte 0xc2 at offset 4"},
        {"decode",
         "09\x0b"
         "02",
         "the control byte 0x0b at offset 2 is not a hex digit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Args) + " <<< " + c.Input);
        const ToolRun run = Tool(c.Args, c.Input);
        EXPECT_NE(run.Exit, 0);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

TEST_F(HarrowlaneWireTest, ListNamesEveryRegisteredNumberWithItsDirection) {
    const ToolRun run = Tool("list");
    ASSERT_EQ(run.Exit, 0) << run.Err;
    std::istringstream lines(run.Out);
    std::map<int, std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int number = 0;
        std::string name;
        words >> number >> name;
        listed[number] = line;
    }
    const auto messages = Backend::Gloamkin::Data::MessageRegistry::Messages();
    EXPECT_EQ(listed.size(), messages.size());
    for (const auto& info : messages) {
        SCOPED_TRACE(info.Number);
        ASSERT_TRUE(listed.count(info.Number));
        const std::string& line = listed[info.Number];
        EXPECT_NE(line.find(std::string(info.Name) + " "), std::string::npos) << line;
        const char* direction = info.Nested()               ? "nested"
                                : info.Sent && info.Handled ? "sent, handled"
                                : info.Sent                 ? "sent"
                                                            : "handled";
        EXPECT_NE(line.find(direction), std::string::npos) << line;
    }
    EXPECT_NE(listed[200].find("sent, handled"), std::string::npos);
}

}  // namespace
