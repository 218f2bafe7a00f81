/*
 * Sends each log line to every live LogCapture and then, if its level reaches the threshold, to
 * spdlog. Captures register themselves in a shared list on construction and leave it on
 * destruction. One mutex guards that list and another, inside each capture, guards its lines;
 * Write takes the list's first and then the capture's, and new code must keep that order to avoid
 * a deadlock.
 */
#include "platform/engine/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace Platform {
namespace {

std::mutex& CapturesMutex() {
    static std::mutex m;
    return m;
}

// Holds plain pointers without owning them; use it only with CapturesMutex held.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> list;
    return list;
}

std::atomic<LogLevel>& Threshold() {
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    {
        // Held during delivery, so a capture cannot finish its destructor on another thread while
        // a line is being added to it. Captures come before the threshold test and so receive
        // lines that spdlog is not given.
        std::lock_guard lock(CapturesMutex());
        for (LogCapture* c : Captures())
            c->Add(level, line);
    }
    if (level < Threshold().load())
        return;
    switch (level) {
        case LogLevel::Info:
            // The line is passed as an argument, not as the format, so braces in it are printed as
            // they are.
            spdlog::info("{}", line);
            break;
        case LogLevel::Warning:
            spdlog::warn("{}", line);
            break;
        case LogLevel::Error:
            spdlog::error("{}", line);
            break;
    }
}

std::string Log::OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

void Log::SetLevel(LogLevel level) {
    Threshold().store(level);
}
LogLevel Log::GetLevel() {
    return Threshold().load();
}

LogCapture::LogCapture() {
    std::lock_guard lock(CapturesMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CapturesMutex());
    auto& list = Captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::Add(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

// Returns a copy, so the caller can go through it while other threads keep logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.Level == level)
            out.push_back(l.Text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.Level == level && l.Text.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.Text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace Platform
