#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace forms {

class Form;

// A millisecond timer of the form. An interval of 0 stops it; another value
// runs it, an idle timer ticking first one interval later. Setting a running
// timer to a new interval starts its period afresh; setting the interval it
// already has keeps its schedule.
class Timer {
public:
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    int interval() const { return interval_; }
    bool isRunning() const { return interval_ != 0; }
    void setInterval(int milliseconds);
    // When the next tick is due, in backend microseconds; only while running.
    std::int64_t deadline() const { return deadline_; }

    std::function<void()> onTimer;

private:
    friend class Form;
    Timer(Form& form, std::string name) : form_(form), name_(std::move(name)) {}

    Form& form_;
    std::string name_;
    int interval_ = 0;
    std::int64_t deadline_ = 0;
};

}  // namespace forms
