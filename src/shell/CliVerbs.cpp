/*
 * Keeps the list of verbs in one macro and expands it twice, first into declarations and then into
 * the calls that fill the vector. TCommandLine walks that vector in list order for the help text,
 * the options and the choice of verb.
 */
#include "CliVerbs.h"

// One line per verb: the function (in the verb's own file) that describes it.
#define KX_CLI_VERBS(X)                                                                                    \
    X(CliQueryVerb)                                                                                    \
    X(CliDiscoverVerb)                                                                                 \
    X(CliReadSettingsVerb)                                                                             \
    X(CliWriteSettingsVerb)                                                                            \
    X(CliReportVerb)                                                                                   \
    X(CliLogVerb)                                                                                      \
    X(CliBackupCalVerb)                                                                                \
    X(CliRestoreCalVerb)

#define KX_DECLARE_VERB(function) TCliVerb function();
KX_CLI_VERBS(KX_DECLARE_VERB)
#undef KX_DECLARE_VERB

const std::vector<TCliVerb>& CliVerbs()
{
#define KX_LIST_VERB(function) function(),
    // Built at the first call and kept until the program ends. TCommandLine stores a pointer to an
    // element, so the vector must stay unchanged.
    static const std::vector<TCliVerb> verbs = {KX_CLI_VERBS(KX_LIST_VERB)};
#undef KX_LIST_VERB
    return verbs;
}
