/*
 * Before each test, all three user folders point at one temporary folder and the log opens in
 * another; tear-down closes the log and clears settings, the file registry and the folders, so the
 * next test starts empty.
 */
#include "tests/engine/app/userfolderfixture.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"

void UserFolderFixture::SetUp() {
    KS50::SetUserFolders(user.Path().c_str(), user.Path().c_str(), user.Path().c_str());
    KS50::OpenLog(logs.Path().c_str());
}

void UserFolderFixture::TearDown() {
    KS50::OpenLog(nullptr);
    KS50::ClearSettings();
    KS50::ClearFileRegistry();
    KS50::SetUserFolders("", "", "");
}

std::string UserFolderFixture::Log() const {
    // The log file exists only once something has been written to it; until then the result is
    // empty.
    return std::filesystem::exists(logs / "logfile.txt") ? logs.Read("logfile.txt") : "";
}

bool UserFolderFixture::UserFileExists(const std::string& name) const {
    return std::filesystem::exists(user / name);
}
