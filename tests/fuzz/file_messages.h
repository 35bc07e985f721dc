#pragma once

#include <filesystem>
#include <string>

// Whether `message` is the loaders' one-line refusal of the file at `path`:
// "NAME (in FOLDER): reason", FOLDER the absolute folder the file lies in.
inline bool namesTheFile(const std::string& message, const std::string& path)
{
    const std::filesystem::path file = std::filesystem::absolute(path).lexically_normal();
    const std::string prefix = file.filename().string() + " (in " + file.parent_path().string() + "): ";
    return message.rfind(prefix, 0) == 0 && message.size() > prefix.size() &&
           message.find('\n') == std::string::npos;
}
