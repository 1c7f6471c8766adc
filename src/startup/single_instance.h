// The one running instance of the shell per user and data folder, claimed before anything
// reads or writes the window state file or the web view's data.
#pragma once

#include <memory>

#include "identity/identity.h"
#include "platform/instance.h"

namespace vornake {

// Claims the one running instance for this process and returns the claim, to be held until
// the process ends; when later starts cannot hand over to it (no lock, or no place for the
// socket), one line on standard error says why, and the process runs all the same. Otherwise
// ends the process: with status 0 and nothing said when the running instance took the
// hand-over (it presents its window), with status 1 and one line on standard error when it did
// not answer in time; a claim that cannot be made at all (such as a data folder that cannot be
// made) is a fatal stop.
std::unique_ptr<platform::InstanceClaim> claim_instance_or_end(
    const identity::IdentityRecord& identity);

}  // namespace vornake
