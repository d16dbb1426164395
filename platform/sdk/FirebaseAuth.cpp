/*
 * Holds one anonymous user, read from a small JSON file when the instance is made and replaced by
 * each completed sign-in. LoadUser accepts only a readable file with a valid UUID; otherwise there
 * is no user. Signing in makes an id, tries to save it and posts the result to the main thread.
 */
#include "platform/sdk/FirebaseAuth.h"

#include "platform/engine/util/Uuid.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"

#include <system_error>
#include <utility>

namespace Sdk
{
namespace
{
std::unique_ptr<FirebaseAuth>& Slot()
{
    static std::unique_ptr<FirebaseAuth> instance;
    return instance;
}
} // namespace

FirebaseAuth& FirebaseAuth::DefaultInstance()
{
    std::unique_ptr<FirebaseAuth>& slot = Slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!slot)
        slot.reset(new FirebaseAuth());
    return *slot;
}

void FirebaseAuth::ResetDefaultInstance()
{
    Slot().reset();
}

std::filesystem::path FirebaseAuth::UserFilePath()
{
    return DataFolder::Path() / kUserFileName;
}

FirebaseAuth::FirebaseAuth()
{
    LoadUser();
}

void FirebaseAuth::LoadUser()
{
    const std::filesystem::path path = UserFilePath();
    std::error_code ec;
    // No file is the normal first run and passes silently; a file that exists but cannot be used
    // is logged below.
    if (path.empty() || !std::filesystem::exists(path, ec))
        return;
    const Expected<std::string> text = Files::ReadAll(path, kMaxUserFileBytes);
    std::string problem;
    if (!text)
        problem = text.Error();
    else if (const Expected<JsonValue> tree = ParseJson(text.Value(), path.string()); !tree)
        problem = tree.Error();
    else if (const std::string id = Json::GetString(tree.Value(), "userId"); !Uuid::Parse(id))
        problem = "no valid \"userId\"";
    else
        _user = FirebaseUser{id};
    // Only the last branch above sets the user, so none here means that one of the checks failed.
    if (!_user)
        Log::Error("Firebase: The kept user " + path.string() + " is damaged (" + problem
            + "); the next sign-in makes a new user");
}

void FirebaseAuth::SignInAnonymouslyAsync(std::function<void(const SignInResult&)> done)
{
    SignInResult result;
    // Cancelling is tested first and wins if both failures are asked for. Neither failure touches
    // the user already signed in.
    if (SdkOptions::IsFailing(SdkStep::SignInCancel))
    {
        result.status = TaskStatus::Canceled;
        result.error = "sign-in cancelled (--services-fail signin-cancel)";
    }
    else if (SdkOptions::IsFailing(SdkStep::SignIn))
    {
        result.status = TaskStatus::Faulted;
        result.error = "anonymous sign-in failed (--services-fail signin)";
    }
    else
    {
        FirebaseUser user{Uuid::NewText()};
        const JsonValue tree = {{"userId", user.userId}};
        const Expected<std::filesystem::path> folder = DataFolder::Ensure();
        const Status saved = folder ? Files::WriteAtomic(UserFilePath(), tree.dump() + "\n")
                                    : Status::Failure(folder.Error());
        // A failed save does not fail the sign-in: the user still counts in memory for this run.
        if (!saved)
            Log::Warning("Firebase: The new user cannot be kept (" + saved.Error()
                + "); the next run signs in as another user");
        _user = user;
        result.status = TaskStatus::Completed;
        result.user = std::move(user);
    }
    // The callback captures its own result and not the instance, so a reset before delivery does
    // it no harm.
    SdkOptions::PostToMainThread([done = std::move(done), result = std::move(result)] { done(result); });
}

} // namespace Sdk
