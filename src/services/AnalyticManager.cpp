#include "services/AnalyticManager.h"
