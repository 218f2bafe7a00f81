#include "backend/data/config/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "backend/data/config/Conf.h"

namespace Backend::Gloamkin::Data::Config {
namespace {

// Uses EXPECT because gtest's fatal ASSERT macros work only in functions returning void. A failed
// read therefore still returns null, and callers have to assert the result before they use it.
std::shared_ptr<Conf> ReadOk(const std::string& json) {
    std::string error;
    auto conf = Conf::Read(json, &error);
    EXPECT_NE(conf, nullptr) << json << "\n" << error;
    return conf;
}

TEST(JsonReaderTest, MemberNamesMatchRegardlessOfCase) {
    auto conf = ReadOk(R"({"monsters": [{"TYPE": 3, "name": "Lower", "bAsEsTaTs": {"atk": 7}}],
                          "MAIN": {"itemxp": {"5": 6}}})");
    ASSERT_NE(conf, nullptr);
    ASSERT_EQ(conf->Monsters.size(), 1u);
    EXPECT_EQ(conf->Monsters[0]->Type, 3);
    EXPECT_EQ(conf->Monsters[0]->Name, "Lower");
    // The stat name atk is a map key read as an enumeration, so case is ignored for such keys as
    // well as for member names.
    EXPECT_EQ(conf->Monsters[0]->GetStat(Stat::ATK), 7);
    EXPECT_EQ(conf->GetItemXp(5), 6);
}

TEST(JsonReaderTest, EnumerationsAsNamesOrNumbers) {
    struct Case {
        const char* value;
        Element element;
    };
    // The values are raw JSON and carry their own quotes where they are texts. Digits in quotes
    // are accepted for an enumeration, although the same form is refused for a whole-number member
    // such as Type.
    const std::vector<Case> cases{
        {R"("Pyro")", Element::Pyro},
        {R"("pyro")", Element::Pyro},
        {R"("CRYSTAL")", Element::Crystal},
        {"3", Element::Dendro},
        {R"("3")", Element::Dendro},
        {"0", Element::None},
        // Numbers the client does not name are kept: the server may know more elements.
        {"42", static_cast<Element>(42)},
    };
    for (const auto& c : cases) {
        auto conf = ReadOk(std::string(R"({"Abilities": [{"Element": )") + c.value + "}]}");
        ASSERT_NE(conf, nullptr);
        EXPECT_EQ(conf->Abilities[0]->Element, c.element) << c.value;
    }
}

TEST(JsonReaderTest, MapKeysFromMemberNames) {
    // JSON keys are always texts, so keys for enumerations and numbers are converted: "2" under
    // pyro becomes Hydro, "6" becomes Cryo, and "+7" becomes 7 with its sign accepted. Keys of
    // text maps such as StartPositions are taken as they are, and even an empty one is kept.
    auto conf = ReadOk(R"({
        "Elements": {"pyro": {"2": 0.5, "Dendro": 2}, "6": {"Geo": 1.25}},
        "AbilityDamage": {"3": [2.0], "normal": [1.0, 1.5]},
        "Zones": [{"Id": 4, "Level": "L", "Encounters": {"-1": 0.5, "+7": 0.25, "12": 1}}],
        "Main": {"StartPositions": {"Room A": {"X": 1}, "": {"Z": 2}}}
    })");
    ASSERT_NE(conf, nullptr);
    EXPECT_DOUBLE_EQ(conf->ElementModifier(Element::Pyro, Element::Hydro), 0.5);
    EXPECT_DOUBLE_EQ(conf->ElementModifier(Element::Pyro, Element::Dendro), 2.0);
    EXPECT_DOUBLE_EQ(conf->ElementModifier(Element::Cryo, Element::Geo), 1.25);
    EXPECT_DOUBLE_EQ(conf->GetAbilityDamage(0, AbilityType::Ultimate), 2.0);
    EXPECT_DOUBLE_EQ(conf->GetAbilityDamage(1, AbilityType::Normal), 1.5);
    const auto& encounters = conf->GetZone("L", 4)->Encounters;
    ASSERT_EQ(encounters.size(), 3u);
    EXPECT_DOUBLE_EQ(encounters.at(-1), 0.5);
    EXPECT_DOUBLE_EQ(encounters.at(7), 0.25);
    EXPECT_DOUBLE_EQ(encounters.at(12), 1.0);
    EXPECT_FLOAT_EQ(conf->Main->StartPositions.at("Room A").X, 1.0f);
    EXPECT_FLOAT_EQ(conf->Main->StartPositions.at("").Z, 2.0f);
}

TEST(JsonReaderTest, VectorsDatesAndDefaults) {
    // Components left out of a vector are zero, so {"Y": 4} gives (0, 4, 0), and the surplus W is
    // ignored. One date has a trailing Z and the other has none.
    auto conf = ReadOk(R"({
        "Npcs": [{"Id": "a", "Pos": {"x": 1.5, "Y": -2, "z": 1e3, "W": 9}}, {"Id": "b"}],
        "Main": {"StartPos": {"Y": 4}},
        "Seasons": [{"Id": 1, "StartTime": "2021-01-01T00:00:00", "EndTime": "2021-01-01T00:00:01.5Z"}]
    })");
    ASSERT_NE(conf, nullptr);
    auto a = conf->GetNpc("a");
    EXPECT_FLOAT_EQ(a->Pos.X, 1.5f);
    EXPECT_FLOAT_EQ(a->Pos.Y, -2.0f);
    EXPECT_FLOAT_EQ(a->Pos.Z, 1000.0f);
    EXPECT_EQ(conf->GetNpc("b")->Pos, Common::Data::Vec3());
    EXPECT_FALSE(conf->GetNpc("b")->Name.has_value());
    EXPECT_EQ(conf->Main->StartPos, Common::Data::Vec3(0, 4, 0));
    EXPECT_EQ(conf->Main->SeasonClaimDiamonds, 0);

    auto season = conf->GetSeason(1);
    EXPECT_EQ(season->StartTime, *Common::DateTime::FromParts(2021, 1, 1));
    // A tick is 100 nanoseconds, so 1.5 seconds are 15,000,000 ticks. The exact difference also
    // shows that the date without Z is not shifted by a local time zone.
    EXPECT_EQ(season->EndTime.Ticks - season->StartTime.Ticks, 15'000'000);
}

TEST(JsonReaderTest, UnknownMembersAndNullsAreHarmless) {
    // What null means depends on the member: an optional text stays unset, a list or map stays
    // empty and the Main object is a null pointer. Members without an empty form, such as Type,
    // refuse null, as the table of errors below shows.
    auto conf = ReadOk(R"({
        "Unknown": [1, {"deep": null}], "Monsters": [{"Type": 1, "Extra": "x", "Name": null,
        "AbilityIds": null, "BaseStats": null}], "Main": null, "Quests": [{"Id": "q", "StoryVars": null}],
        "Items": [{"Id": 1.0}]
    })");
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->Monsters[0]->Type, 1);
    EXPECT_FALSE(conf->Monsters[0]->Name.has_value());
    EXPECT_TRUE(conf->Monsters[0]->AbilityIds.empty());
    EXPECT_EQ(conf->Main, nullptr);
    EXPECT_FALSE(conf->GetQuest("q")->StoryVars.has_value());
    EXPECT_EQ(conf->Items[0]->Id, 1);  // a whole number written with a fraction
}

TEST(JsonReaderTest, WrongTypesFailTheDocumentWithThePath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // A path joins members with dots and gives list positions in brackets from 0, so
    // Monsters[1].Type is the second monster; map keys appear like members. Ranges belong to the
    // target member: a zone Id goes from 0 to 65535, and 1e300 is a valid double but too large for
    // a single-precision coordinate. An unknown enumeration name is an error, whereas an unknown
    // number is kept.
    const std::vector<Case> cases{
        {R"([1])", "(document): expected an object, got array"},
        {R"({"Monsters": {}})", "Monsters: expected a list, got object"},
        {R"({"Monsters": [{"Type": "1"}]})", "Monsters[0].Type: expected a whole number, got string"},
        {R"({"Monsters": [{}, {"Type": 1.5}]})",
         "Monsters[1].Type: expected a whole number of the member's range"},
        {R"({"Monsters": [{"Type": 2147483648}]})", "Monsters[0].Type: number out of range"},
        {R"({"Monsters": [{"Type": -2147483649}]})", "Monsters[0].Type: number out of range"},
        {R"({"Monsters": [{"Type": null}]})", "Monsters[0].Type: expected a whole number, got null"},
        {R"({"Monsters": [null]})", "Monsters[0]: a list entry is null"},
        {R"({"Monsters": [{"Name": 5}]})", "Monsters[0].Name: expected a text, got number"},
        {R"({"Monsters": [{"Element": "Plasma"}]})", "Monsters[0].Element: \"Plasma\" is not a value"},
        {R"({"Monsters": [{"Element": true}]})",
         "Monsters[0].Element: expected an enumeration name or number"},
        {R"({"Monsters": [{"BaseStats": {"Luck": 1}}]})",
         "Monsters[0].BaseStats.Luck: \"Luck\" is not a value"},
        {R"({"Monsters": [{"BaseStats": {"ATK": 1.5}}]})",
         "Monsters[0].BaseStats.ATK: expected a whole number"},
        {R"({"Monsters": [{"Bonuses": {"HP": "x"}}]})",
         "Monsters[0].Bonuses.HP: expected a number, got string"},
        {R"({"Monsters": [{"AbilityIds": [1]}]})", "Monsters[0].AbilityIds[0]: expected a text, got number"},
        {R"({"Zones": [{"Id": 65536}]})", "Zones[0].Id: number out of range"},
        {R"({"Zones": [{"Id": -1}]})", "Zones[0].Id: number out of range"},
        {R"({"Zones": [{"Encounters": {"x": 1}}]})", "Zones[0].Encounters.x: map key \"x\" is not a number"},
        {R"({"Zones": [{"Encounters": {"99999999999": 1}}]})", "map key \"99999999999\" is not a number"},
        {R"({"Items": [{"IsNft": 1}]})", "Items[0].IsNft: expected true or false, got number"},
        {R"({"Npcs": [{"Pos": [1, 2, 3]}]})", "Npcs[0].Pos: expected an object with X, Y and Z, got array"},
        {R"({"Npcs": [{"Pos": {"X": "1"}}]})", "Npcs[0].Pos.X: expected a number, got string"},
        {R"({"Npcs": [{"Pos": {"X": 1e300}}]})", "Npcs[0].Pos.X: number out of the single-precision range"},
        {R"({"Seasons": [{"StartTime": "yesterday"}]})", "Seasons[0].StartTime: not an ISO 8601 date-time"},
        {R"({"Seasons": [{"StartTime": 0}]})", "Seasons[0].StartTime: expected an ISO 8601 date-time text"},
        {R"({"Main": []})", "Main: expected an object, got array"},
        {R"({"Main": {"ItemXp": {"1": "a"}}})", "Main.ItemXp.1: expected a whole number, got string"},
        {R"({"AbilityDamage": {"Normal": [1, "x"]}})",
         "AbilityDamage.Normal[1]: expected a number, got string"},
        {R"({"Monsters": [)", "not valid JSON"},
        {"{\"Monsters\": []} trailing", "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Conf::Read(c.json, &error), nullptr) << c.json;
        // Searches for a part of the message because some rows list just a fragment, such as the
        // map key without its path or "not valid JSON" without details.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST(JsonReaderTest, ALaterSpellingOfTheSameMemberWins) {
    // Members are read in the document's order, whatever their case, so the last one stands.
    struct Case {
        const char* json;
        std::int32_t type;
    };
    const std::vector<Case> cases{
        {R"({"Monsters": [{"Type": 1, "Type": 2}]})", 2},
        {R"({"Monsters": [{"type": 1, "Type": 2}]})", 2},
        {R"({"Monsters": [{"Type": 2, "TYPE": 1}]})", 1},
        {R"({"Monsters": [{"Type": 5}], "monsters": [{"Type": 3}]})", 3},
    };
    for (const auto& c : cases) {
        auto conf = ReadOk(c.json);
        ASSERT_NE(conf, nullptr);
        ASSERT_EQ(conf->Monsters.size(), 1u) << c.json;
        EXPECT_EQ(conf->Monsters[0]->Type, c.type) << c.json;
    }
    // Map keys that name the same key: the later one too.
    auto conf = ReadOk(R"({"Zones": [{"Level": "L", "Encounters": {"7": 0.5, "+7": 0.25, "3": 1}}]})");
    ASSERT_NE(conf, nullptr);
    const auto& encounters = conf->Zones[0]->Encounters;
    ASSERT_EQ(encounters.size(), 2u);
    EXPECT_DOUBLE_EQ(encounters.at(7), 0.25);
}

std::string Nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonReaderTest, TextsThatAreNotDocumentsSayWhere) {
    struct Case {
        std::string json;
        const char* error;  // empty: the document reads
    };
    const std::vector<Case> cases{
        // The root object is the first level, so 63 more are the limit.
        {R"({"Unknown": )" + Nested(63) + "}", ""},
        {R"({"Unknown": )" + Nested(64) + "}", "not valid JSON: JSON nested deeper than 64 levels"},
        {R"({"Monsters": )" + std::string(100'000, '['), "not valid JSON: JSON nested deeper than 64 levels"},
        {R"({"Monsters": [)",
         "not valid JSON: not JSON ([json.exception.parse_error.101] parse error at line 1, column 15"},
        {"{\n  \"Main\": {,}\n}", "parse error at line 2, column 12"},
        {"", "parse error at line 1, column 1"},
        {"{\"Monsters\": [{\"Name\": \"\xC0\xAF\"}]}", "not valid JSON"},  // not UTF-8
        {"{\"Monsters\": [{\"Name\": \"a\x01\"}]}", "not valid JSON"},     // a control character in a text
        {R"({"Monsters": [{"Name": "\ud800"}]})", "not valid JSON"},       // half a surrogate pair
        // A whole number beyond 64 bits fits no member, and refuses the document wherever it stands.
        {R"({"Unknown": 123456789012345678901234567890})", "not valid JSON: not JSON ("},
        // The byte order mark some editors write in front of a file is no fault.
        {"\xEF\xBB\xBF{\"Monsters\": [{\"Type\": 4}]}", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto conf = Conf::Read(c.json, &error);
        const std::string shown = c.json.substr(0, 60);
        if (std::string_view(c.error).empty()) {
            EXPECT_NE(conf, nullptr) << shown << "\n  gave: " << error;
            continue;
        }
        EXPECT_EQ(conf, nullptr) << shown;
        EXPECT_NE(error.find(c.error), std::string::npos) << shown << "\n  gave: " << error;
    }
}

// Each thread keeps its parser between documents: a long document, a failing one and short ones in turn
// must each read as if alone, on two threads at once.
TEST(JsonReaderTest, DocumentsReadInTurnAndOnTwoThreadsReadAsIfAlone) {
    std::string longDocument = R"({"Monsters": [)";
    for (int i = 0; i < 2000; ++i)
        longDocument += (i ? "," : "") + std::string(R"({"Type": )") + std::to_string(i) +
                        R"(, "Name": "Species with a long name )" + std::to_string(i) + R"("})";
    longDocument += "]}";
    const std::string shortDocument = R"({"Monsters": [{"Type": 7, "Name": "Short"}]})";
    const auto readInTurn = [&](std::vector<std::string>& faults) {
        for (int round = 0; round < 8; ++round) {
            auto first = Conf::Read(longDocument);
            if (!first || first->Monsters.size() != 2000u || first->Monsters[1999]->Type != 1999)
                faults.push_back("long document");
            std::string error;
            if (Conf::Read(R"({"Monsters": [{"Type": "x"}]})", &error) != nullptr)
                faults.push_back("a wrong type read");
            auto second = Conf::Read(shortDocument);
            if (!second || second->Monsters.size() != 1u || second->Monsters[0]->Name != "Short")
                faults.push_back("short document after a long one");
            // The first document's entries stay as read: they do not share the parser's buffers.
            if (!first || *first->Monsters[5]->Name != "Species with a long name 5")
                faults.push_back("an entry changed by a later read");
        }
    };
    std::vector<std::string> mainFaults, otherFaults;
    std::thread other(readInTurn, std::ref(otherFaults));
    readInTurn(mainFaults);
    other.join();
    EXPECT_EQ(mainFaults, std::vector<std::string>{});
    EXPECT_EQ(otherFaults, std::vector<std::string>{});
}

}  // namespace
}  // namespace Backend::Gloamkin::Data::Config
