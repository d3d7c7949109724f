/*
 * Keeps one process-wide sink and one minimum level in function-local statics, so they are ready
 * even when another static initialiser logs first. Write drops lines below the level and passes
 * the rest to the sink, or to stderr when none is set.
 */
#include "engine/io/log.h"

#include <cstdio>
#include <utility>

namespace qr {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& CurrentLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}
void Log::SetMinimumLevel(LogLevel level) {
    CurrentLevel() = level;
}
LogLevel Log::MinimumLevel() {
    return CurrentLevel();
}

void Log::Write(LogLevel level, std::string_view line) {
    if (level < CurrentLevel()) return;
    // Calling an empty std::function would throw, so its bool test picks the stderr path.
    if (const Sink& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel, std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

}  // namespace qr
