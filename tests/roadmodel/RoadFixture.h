#pragma once
// The platform fixture with an empty road model before and after each test.
#include "PlatformFixture.h"
#include "trel/RoadModel.h"

class RoadFixture : public trel_test::PlatformFixture {
protected:
    void SetUp() override {
        trel::RoadModel::Reset();
        PlatformFixture::SetUp();
    }
    void TearDown() override {
        PlatformFixture::TearDown();
        trel::RoadModel::Reset();
    }
};
