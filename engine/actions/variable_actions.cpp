#include "engine/actions/variable_actions.h"

KVSuccess KVAbortAction::Execute()
{
    SetRunAborted(true);
    return 0;
}
