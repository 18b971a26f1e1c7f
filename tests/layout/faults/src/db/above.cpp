#include "orvane/probe.hpp"
#include "site/html_encode.hpp"
