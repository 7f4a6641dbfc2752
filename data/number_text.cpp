#include "data/number_text.h"

// Implemented with the screen library's formatting work.
