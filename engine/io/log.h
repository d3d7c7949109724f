// The engine's log: one line per message, to stderr by default. Tests and tools can redirect it.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace qr {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    static void Write(LogLevel level, std::string_view line);

    template <class... Parts>
    static void Debug(const Parts&... parts) {
        Format(LogLevel::Debug, parts...);
    }
    template <class... Parts>
    static void Info(const Parts&... parts) {
        Format(LogLevel::Info, parts...);
    }
    template <class... Parts>
    static void Warning(const Parts&... parts) {
        Format(LogLevel::Warning, parts...);
    }
    template <class... Parts>
    static void Error(const Parts&... parts) {
        Format(LogLevel::Error, parts...);
    }

  private:
    template <class... Parts>
    static void Format(LogLevel level, const Parts&... parts) {
        if (level < MinimumLevel()) return;
        std::ostringstream out;
        (out << ... << parts);
        Write(level, out.str());
    }
};

// Captures log lines for the lifetime of the object (tests assert on messages).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return text_; }
    bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }

  private:
    std::string text_;
    Log::Sink previous_;
};

}  // namespace qr
