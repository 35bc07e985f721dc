#pragma once

#include <map>
#include <string>

#include "forms/headless/headless_backend.h"

// The headless block renderer, keeping count of each caption it renders.
class CountingText : public forms::TextRenderer {
public:
    forms::TextMask render(const forms::Font& font, const std::string& utf8) override
    {
        ++rendered[utf8];
        return blocks_.render(font, utf8);
    }

    std::map<std::string, int> rendered;

private:
    forms::headless::BlockTextRenderer blocks_;
};
