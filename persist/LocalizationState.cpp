/*
 * Holds the single definition of the localisation state the program shares.
 */
#include "persist/LocalizationState.h"

LocalizationRecord LocalizationState;
