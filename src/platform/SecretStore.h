#pragma once

#include <QString>

#include <optional>

// The desktop's secret service: passwords and tokens kept outside the settings file.
class SecretStore
{
public:
    enum class Status { Done, NotFound, Unavailable };
    struct Reading
    {
        Status status = Status::Unavailable;
        QString value;
    };

    virtual ~SecretStore() = default;
    // Whether a secret service answers at all.
    virtual bool isAvailable() = 0;
    virtual Reading read(const QString &key) = 0;
    virtual Status write(const QString &key, const QString &value) = 0;
    virtual Status remove(const QString &key) = 0;
};
