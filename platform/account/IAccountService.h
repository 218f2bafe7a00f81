#pragma once
// The account service as the game sees it: logins, registration, device links, display names, title
// data and read-only user data. Every call returns at once; exactly one of its two callbacks runs later,
// on the main thread (never inside the call itself), unless the service object is destroyed first.
// Either callback may be empty; an empty one is simply skipped. Logins and registration keep the session
// ticket they obtain, and the calls that need one send it. Main thread only.
#include <functional>
#include <string>

#include "platform/account/AccountError.h"
#include "platform/account/AccountModels.h"

namespace Platform::Account {

template <class Result>
using ResultCallback = std::function<void(const Result&)>;
using ErrorCallback = std::function<void(const AccountError&)>;

class IAccountService {
public:
    virtual ~IAccountService() = default;

    virtual void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                          ResultCallback<LoginResult> done, ErrorCallback failed) = 0;
    virtual void LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                       ResultCallback<LoginResult> done, ErrorCallback failed) = 0;
    virtual void LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> done,
                                   ErrorCallback failed) = 0;
    virtual void RegisterUser(const RegisterUserRequest& request, ResultCallback<RegisterUserResult> done,
                              ErrorCallback failed) = 0;
    virtual void LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                                     ResultCallback<LinkAndroidDeviceIDResult> done,
                                     ErrorCallback failed) = 0;
    virtual void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                            ResultCallback<UpdateUserTitleDisplayNameResult> done,
                                            ErrorCallback failed) = 0;
    virtual void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> done,
                              ErrorCallback failed) = 0;
    virtual void GetUserReadOnlyData(const GetUserDataRequest& request,
                                     ResultCallback<GetUserDataResult> done, ErrorCallback failed) = 0;
    virtual void GetUserPublisherReadOnlyData(const GetUserDataRequest& request,
                                              ResultCallback<GetUserDataResult> done,
                                              ErrorCallback failed) = 0;

    // True once a login or registration has succeeded (and until ForgetSession).
    virtual bool IsLoggedIn() const = 0;
    // The player id of the current session; empty when none.
    virtual const std::string& PlayerId() const = 0;
    // Drops the session ticket: later calls that need one fail with NotLoggedIn.
    virtual void ForgetSession() = 0;
};

}  // namespace Platform::Account
