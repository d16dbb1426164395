#pragma once
/// Anonymous sign-in kept on this machine: the first sign-in makes a random
/// user id (a version 4 UUID) and keeps it in "auth_user.json" in the data
/// folder (replaced atomically); later runs find that user already signed
/// in. A damaged or foreign file is logged and counts as no user, so the
/// next sign-in makes a new one. Main thread only.

#include "platform/sdk/SdkOptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Sdk
{

struct FirebaseUser
{
    std::string userId;
};

/// The end of a sign-in: the user on success, the failure's text otherwise.
struct SignInResult
{
    TaskStatus status = TaskStatus::Faulted;
    FirebaseUser user;
    std::string error;
};

class FirebaseAuth
{
public:
    /// The file name of the kept user inside the data folder.
    static constexpr const char* kUserFileName = "auth_user.json";
    /// Largest user file read; a bigger one is damaged.
    static constexpr std::uintmax_t kMaxUserFileBytes = 4096;

    /// The instance of the process, made at first use (it reads the kept user
    /// from the data folder then).
    static FirebaseAuth& DefaultInstance();
    /// Drops the instance so that the next DefaultInstance reads the data
    /// folder again (tests, a changed data folder).
    static void ResetDefaultInstance();

    /// The user signed in now, or none.
    const FirebaseUser* CurrentUser() const { return _user ? &*_user : nullptr; }

    /// Signs in as a new anonymous user and keeps it; `done` runs once, on
    /// the main thread at the start of the next frame. A user already signed
    /// in is replaced.
    void SignInAnonymouslyAsync(std::function<void(const SignInResult&)> done);

    /// Where the user is kept.
    static std::filesystem::path UserFilePath();

private:
    FirebaseAuth();
    void LoadUser();

    std::optional<FirebaseUser> _user;
};

} // namespace Sdk
