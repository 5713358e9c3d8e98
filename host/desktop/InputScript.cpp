/*
 * Turns a text script into a list of timed commands and plays it back through a Driver, one step
 * per frame. Text from loadFile goes through parse, which installs a new list only when the whole
 * text could be read. After that, step first finishes the tap, wait or drag left over from earlier
 * frames, then starts commands until one of them takes time. The place in the script is held by
 * next_, phase_, elapsed_ and current_; current_ points into commands_, so the list and these
 * fields have to be replaced together, as parse does.
 */
#include "host/desktop/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// The keys a script may press, by name.
bool keyNamed(const std::string& name, pf::KeyCode& code) {
    // Names match exactly, case included. With no match, code keeps the value it had.
    static const struct {
        const char* name;
        pf::KeyCode code;
    } keys[] = {{"back", pf::KeyCode::BACK},
                {"tab", pf::KeyCode::TAB},
                {"left", pf::KeyCode::LEFT_ARROW},
                {"right", pf::KeyCode::RIGHT_ARROW},
                {"up", pf::KeyCode::UP_ARROW},
                {"down", pf::KeyCode::DOWN_ARROW},
                {"enter", pf::KeyCode::ENTER},
                {"space", pf::KeyCode::SPACE},
                {"z", pf::KeyCode::Z},
                {"r", pf::KeyCode::R},
                {"h", pf::KeyCode::H}};
    for (const auto& k : keys) {
        if (name == k.name) {
            code = k.code;
            return true;
        }
    }
    return false;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    std::vector<Command> parsed;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in an
    // editor.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string verb;
        // Reading a word skips leading white space, so an indented '#' also starts a comment.
        if (!(words >> verb) || verb[0] == '#') continue;
        Command c;
        c.line = number;
        bool ok = true;
        if (verb == "wait") {
            c.kind = Command::Kind::Wait;
            // Zero is allowed. An infinite wait would hold the script forever, and the comparison
            // with 0 also refuses NaN.
            ok = static_cast<bool>(words >> c.seconds) && c.seconds >= 0 && std::isfinite(c.seconds);
        } else if (verb == "tap") {
            c.kind = Command::Kind::Tap;
            ok = static_cast<bool>(words >> c.from.x >> c.from.y);
        } else if (verb == "drag") {
            c.kind = Command::Kind::Drag;
            ok = static_cast<bool>(words >> c.from.x >> c.from.y >> c.to.x >> c.to.y >> c.seconds) &&
                 c.seconds >= 0 && std::isfinite(c.seconds);
        } else if (verb == "key") {
            std::string key;
            // This kind stands for every key, not just back; step looks at c.key to choose between
            // backKey and key.
            c.kind = Command::Kind::KeyBack;
            ok = static_cast<bool>(words >> key) && keyNamed(key, c.key);
        } else if (verb == "solve") {
            c.kind = Command::Kind::Solve;
        } else if (verb == "dump" || verb == "screenshot") {
            c.kind = verb == "dump" ? Command::Kind::Dump : Command::Kind::Screenshot;
            // The rest of the line is the name, so it may contain spaces. Trailing white space is
            // cut, including the carriage return of a file with CRLF line ends.
            std::getline(words >> std::ws, c.file);
            while (!c.file.empty() && std::isspace(static_cast<unsigned char>(c.file.back())))
                c.file.pop_back();
            ok = !c.file.empty();
        } else {
            error = "line " + std::to_string(number) + ": unknown command \"" + verb + "\"";
            return false;
        }
        std::string extra;
        // Left-over words make the line an error: "tap 10 20 30" is refused. Dump and screenshot
        // have already taken the whole line as their file name.
        if (ok && c.kind != Command::Kind::Dump && c.kind != Command::Kind::Screenshot && (words >> extra))
            ok = false;
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        parsed.push_back(c);
    }
    // Reached only when no line failed, so a bad script leaves the previous list and the place in
    // it untouched.
    commands_ = std::move(parsed);
    next_ = 0;
    phase_ = Phase::Idle;
    current_ = nullptr;
    return true;
}

bool InputScript::loadFile(const std::string& path, std::string& error) {
    // Non-blocking, so that a FIFO without a writer is refused instead of waited for.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    std::string text;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        error = "cannot read " + path + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        ok = false;
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        error = path + " is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        ok = false;
    } else {
        // At most one byte past the limit: a file that grows after fstat is caught too.
        text.resize(kMaxFileBytes + 1);
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = read(fd, &text[got], text.size() - got);
            // A signal interrupted the read before any data came; the same read is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = "cannot read " + path + ": " + std::strerror(errno);
                ok = false;
                break;
            }
            // End of file. The buffer is then cut to the bytes that really arrived, which may be
            // fewer than fstat reported.
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
        if (ok && got > kMaxFileBytes) {
            error = path + " is larger than " + std::to_string(kMaxFileBytes) + " bytes";
            ok = false;
        }
    }
    close(fd);
    // After a failed read parse is not called, so the reason already in error survives and partial
    // text is not run.
    return ok && parse(text, error);
}

void InputScript::step(float dt, Driver& driver) {
    // Finish what the previous frames started.
    switch (phase_) {
        case Phase::Idle:
            break;
        case Phase::TapDown:
            driver.touchEnded(current_->from);
            // Back in Idle, the loop below may start the next command in this same frame: of two
            // taps in a row, the second begins right after the first is released.
            phase_ = Phase::Idle;
            break;
        case Phase::Waiting:
            elapsed_ += dt;
            // The small tolerance absorbs rounding in the summed frame times. A wait of 0.05 at dt
            // 0.02 ends on the third step after it began (0.06); the extra 0.01 is not credited to
            // the next command.
            if (elapsed_ + 1e-6f < current_->seconds) return;
            phase_ = Phase::Idle;
            break;
        case Phase::Dragging: {
            elapsed_ += dt;
            float t = current_->seconds > 0 ? elapsed_ / current_->seconds : 1.0f;
            // The last step lands exactly on the end point, however far dt overshoots. A drag from
            // x 0 to x 100 in 1 second at dt 0.25 moves to 25, 50 and 75, then to 100 with the
            // release.
            if (t >= 1.0f - 1e-6f) {
                driver.touchMoved(current_->to);
                driver.touchEnded(current_->to);
                phase_ = Phase::Idle;
                break;
            }
            driver.touchMoved(current_->from + (current_->to - current_->from) * t);
            return;
        }
    }
    // Run the commands that are due now, up to the first that takes time.
    while (phase_ == Phase::Idle && next_ < commands_.size()) {
        current_ = &commands_[next_++];
        elapsed_ = 0;
        switch (current_->kind) {
            case Command::Kind::Wait:
                // A wait of 0 leaves the phase Idle, so the loop goes straight on to the next
                // command.
                if (current_->seconds > 0) phase_ = Phase::Waiting;
                break;
            case Command::Kind::Tap:
                driver.touchBegan(current_->from);
                phase_ = Phase::TapDown;
                break;
            case Command::Kind::Drag:
                driver.touchBegan(current_->from);
                // Movement starts on the next step, so even a drag of 0 seconds has its touch down
                // and its release in different frames.
                phase_ = Phase::Dragging;
                break;
            case Command::Kind::KeyBack:
                if (current_->key == pf::KeyCode::BACK)
                    driver.backKey();
                else
                    driver.key(current_->key);
                break;
            case Command::Kind::Solve:
                driver.solve();
                break;
            case Command::Kind::Dump:
                driver.dump(current_->file);
                break;
            case Command::Kind::Screenshot:
                driver.screenshot(current_->file);
                break;
        }
    }
}
