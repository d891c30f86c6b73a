// Added to the test programs' precompiled header: the test framework.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
