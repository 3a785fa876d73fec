#include "tests/support/ImageFiles.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {
bool leftOut(const fs::path &place, const std::string &name)
{
    const auto depth = std::distance(place.begin(), place.end());
    const bool setting = depth == 1 || (depth == 2 && *place.begin() == "DATAPRG");
    return setting || name.find(".locks") != std::string::npos || name.find(".sessions") != std::string::npos ||
           name.ends_with("-shm");
}
} // namespace

void CopyImageFiles(const QString &from, const QString &to)
{
    // A copy per case: std::filesystem walks the image once and copies each file in place with the
    // fewest calls to the system (a folder comes before its files).
    const fs::path source = from.toStdString();
    const fs::path target = to.toStdString();
    std::error_code error;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const fs::path place = it->path().lexically_relative(source);
        if (it->is_directory(error)) {
            fs::create_directories(target / place, error);
        } else if (!leftOut(place, it->path().filename().string())) {
            fs::copy_file(it->path(), target / place, fs::copy_options::overwrite_existing, error);
        }
        if (error)
            throw std::runtime_error("an image could not be copied: " + it->path().string() + ": " + error.message());
    }
    if (error)
        throw std::runtime_error("an image could not be read: " + source.string() + ": " + error.message());
}
