#pragma once
// A locale whose numbers use a decimal comma, compiled into a temp folder
// (only its number category) and made the process's LC_NUMERIC for the
// object's lifetime, so number tests do not depend on installed locales.

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

class CommaLocale {
 public:
  CommaLocale() {
    mOld = std::setlocale(LC_NUMERIC, nullptr);
    mDir = std::filesystem::temp_directory_path() / ("ormhold_comma_locale_" + std::to_string(getpid()));
    std::filesystem::create_directories(mDir);
    const std::string src = (mDir / "comma.src").string();
    std::ofstream(src) << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                          "grouping 3\nEND LC_NUMERIC\n";
    const std::string cmd =
        "localedef -c -f UTF-8 -i '" + src + "' '" + (mDir / "xx_COMMA.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == -1) return;
    setenv("LOCPATH", mDir.c_str(), 1);
    mActive = std::setlocale(LC_NUMERIC, "xx_COMMA.UTF-8") != nullptr;
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, mOld.c_str());
    unsetenv("LOCPATH");
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Active() const { return mActive; }

 private:
  std::filesystem::path mDir;
  std::string mOld;
  bool mActive = false;
};

}  // namespace testsupport
