// placeholder: replaced by the module's real sources
#include "varnel_abi.h"
