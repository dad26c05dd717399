#pragma once
// A registered static shape whose datablock has no shape or character type:
// it has no level statistics, so a timer bank attached through it keeps its
// default points.  The datablock is made once per name.
#include "console/sim.h"
#include "game/staticShape.h"

#include <gtest/gtest.h>

inline StaticShape* makeStatlessShape(const char* dataName)
{
   auto* data = dynamic_cast<StaticShapeData*>(Sim::findObject(dataName));
   if (!data)
   {
      data = new StaticShapeData;
      EXPECT_TRUE(data->assignId() && data->registerObject(dataName));
      char error[SimDataBlock::PreloadErrorSize] = {};
      EXPECT_TRUE(data->preload(true, error)) << error;
   }
   auto* shape = new StaticShape;
   shape->setDataBlock(data);
   EXPECT_TRUE(shape->registerObject());
   return shape;
}
