#pragma once
// Logging for the whole client: three levels, one line per message, over spdlog.
// Never log session tickets, passwords, two-factor codes or device identifiers.
//
//   Log::Info("loaded {} of {} bundles", done, total);   // a format string checked at compile time
//   Log::Warning(text);                                  // a finished line, taken as it stands
//
// A line with arguments is a compile-time format string; a runtime text is never used as a format, so
// braces in it need no escaping. Text from outside goes through OneLine first.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

struct Log {
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    template <class... Args>
    requires(sizeof...(Args) > 0) static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Lines below this level are not written (captures still see every line).
    // Text from outside (a peer's close reason, a server's error body) made safe for one log line:
    // control characters become spaces.
    static std::string OneLine(std::string text);

    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
};

struct LogLine {
    LogLevel Level;
    std::string Text;
};

// Collects every line logged while it lives (tests). Captures nest; each sees every line. Thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // True when some line of that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    friend struct Log;
    void Add(LogLevel level, std::string_view line);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace Platform
