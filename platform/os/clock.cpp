#include "clock.h"

namespace platform::os {

namespace {
std::optional<QDateTime> &fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
}  // namespace

QDateTime now()
{
    if (fixedMoment())
        return *fixedMoment();
    return QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixedNow(const std::optional<QDateTime> &moment)
{
    fixedMoment() = moment;
}

std::optional<QDateTime> fixedNow()
{
    return fixedMoment();
}

}  // namespace platform::os
