#pragma once

#include "SettingKeys.h"

class SecretStore;

// A text setting that is a secret. It goes into the desktop's secret service when one answers,
// the settings document keeping only the key under which it lies there; where no service
// answers it stays in the document as plain text, as older versions kept it.
struct SecretSetting
{
    TextSetting plain;
    TextSetting reference;
};

namespace Preferences {
inline constexpr SecretSetting MailPassword{EmailPassword, EmailPasswordSecret};
inline constexpr SecretSetting SocialAccessToken{AccessToken, AccessTokenSecret};
} // namespace Preferences

enum class SecretKept { InSecretService, InDocument };

// The secret from the service when the document refers to it there, else the plain value.
QString ReadSecret(const SettingsDocument &document, const SecretSetting &setting, SecretStore &store);
// Stores value in the service (a plain value of an older document moves there on this first
// write) or, without a service, in the document. An empty value removes the secret.
SecretKept WriteSecret(SettingsDocument &document, const SecretSetting &setting, const QString &value,
                       SecretStore &store);
