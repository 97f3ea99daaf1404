/*
 * Reads the system's version through uname() into one static record and answers from it. The two
 * number getters accept an unfilled record and return its zeros, while the description and the
 * lock name go through requiredFacts(), which throws FatalError instead.
 */
#include "wirelace/core/OSVersion.h"

#include <cstdlib>
#include <sys/utsname.h>

#include "wirelace/core/FatalError.h"
#include "wirelace/core/TextConversion.h"

namespace wirelace {

namespace {

struct OSFacts {
    bool initialised = false;
    int32_t major = 0;
    int32_t minor = 0;
    bool majorAbove4 = false;
    std::u16string description;
};

// Filled on first use; a failed read is retried on the next call.
OSFacts& detectedFacts()
{
    static OSFacts facts;
    if (facts.initialised) {
        return facts;
    }
    utsname names {};
    if (uname(&names) != 0) {
        return facts;
    }
    // The release reads "major.minor.patch-flavour".
    char* rest = nullptr;
    // A release of "5.15.0-91-generic" gives 5 and leaves rest at the dot, so the minor number is
    // 15. Without a dot the minor number is 0.
    long major = std::strtol(names.release, &rest, 10);
    long minor = (rest != nullptr && *rest == '.') ? std::strtol(rest + 1, nullptr, 10) : 0;
    facts.major = static_cast<int32_t>(major);
    facts.minor = static_cast<int32_t>(minor);
    facts.majorAbove4 = major > 4;
    facts.description =
        narrowToWide(std::string(names.sysname) + " " + names.release + " " + names.version + " " + names.machine);
    // Set last, so an exception while the text is built leaves the record to be filled again.
    facts.initialised = true;
    return facts;
}

const OSFacts& requiredFacts()
{
    const OSFacts& facts = detectedFacts();
    wirelaceAssert(facts.initialised, u"can not initalize OS version information");
    return facts;
}

} // namespace

int32_t getOSVersionMajor()
{
    return detectedFacts().major;
}

int32_t getOSVersionMinor()
{
    return detectedFacts().minor;
}

std::u16string getOSVersionString()
{
    return requiredFacts().description;
}

std::u16string globalFileLockName(const std::u16string& name)
{
    // With major version 5, "data\x" becomes "GLOBAL\data/x/LRMapFileLock".
    std::u16string lockName = requiredFacts().majorAbove4 ? u"GLOBAL\\" : u"";
    bool first = true;
    for (const std::u16string& piece : splitString(name, u"\\")) {
        if (!first) {
            lockName += u"/";
        }
        lockName += piece;
        first = false;
    }
    return lockName + u"/LRMapFileLock";
}

} // namespace wirelace
