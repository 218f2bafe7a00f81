#pragma once
// The configuration document's JSON reader. One generic reader fills any entry class from its member
// table (JsonMember.h). It stays apart from Platform::Json's member readers because the document's
// names match regardless of case and its members have many more kinds (enumerations, maps, vectors,
// date-times, nested entries), and because the document is large (a few MB for a full content
// release) and is read again whenever the server publishes a new one.
// - the whole text is checked as JSON before any member is read, with Platform::Json's depth limit, and
//   a text that is not JSON fails with Platform::Json's reason (line and column of the first fault);
// - member names match exactly, else regardless of case; members without a table entry are ignored;
// - a member given twice, in any spelling, is read twice: the later one wins;
// - a member the document lacks keeps the constructor's value;
// - enumerations as names (any case) or numbers; map keys from member names (enumeration names or
//   numbers, decimal integers, any text);
// - a Vec3 from an object with X, Y and Z; a date-time from ISO 8601 text;
// - null empties a text, list, map or entry member; anything else of the wrong JSON type fails the
//   whole document with a ReadError that names the member's path;
// - whole numbers beyond 64 bits and numbers beyond the double range refuse the document (no member
//   holds such a number).
#include <stdexcept>
#include <string_view>

namespace Backend::Gloamkin::Data::Config {
class Conf;
}  // namespace Backend::Gloamkin::Data::Config

namespace Backend::Gloamkin::Data::Config::Json {

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a whole document into `out`; throws ReadError on malformed or too deeply nested JSON or a member
// of the wrong type (members read before the fault stay in `out`). Any thread; each thread keeps its own
// parser buffers (see JsonReader.cpp).
void ReadText(std::string_view text, Conf& out);

}  // namespace Backend::Gloamkin::Data::Config::Json
