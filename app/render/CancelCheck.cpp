#include "render/CancelCheck.h"

#include <utility>

namespace stratik {
namespace {

CancelCheck* current = nullptr;
// Once a long page is asked about, it is asked again this often.
constexpr qint64 kAskAgainMs = 200;
// The clock is read once in this many calls: a call costs next to nothing.
constexpr unsigned kCallsPerLook = 64;

} // namespace

CancelCheck::CancelCheck(std::function<bool()> ask) : ask_(std::move(ask)), outer_(current)
{
    current = this;
    restart();
}

CancelCheck::~CancelCheck() { current = outer_; }

void CancelCheck::restart()
{
    clock_.start();
    nextAskMs_ = longPage().count();
}

std::chrono::milliseconds& CancelCheck::longPage()
{
    static std::chrono::milliseconds twoSeconds{2000};
    return twoSeconds;
}

void CancelCheck::poll()
{
    if (++calls_ % kCallsPerLook != 0 || clock_.elapsed() < nextAskMs_)
        return;
    if (!ask_())
        throw JobCancelled{};
    nextAskMs_ = clock_.elapsed() + kAskAgainMs;
}

void keepGoing()
{
    if (current)
        current->poll();
}

} // namespace stratik
