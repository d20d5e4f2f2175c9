#pragma once
// A "more games" icon's sparkle: the icon MGIcon breathes (x and y to 0.7 and back to 1, half a
// second each way), and two sparks chase round it in four linear steps, each starting the next
// when done, each moving one axis: (1) spark 1 across to the rest point's x − 1.18 and spark 2 to
// x + 1.13 in 1 s, (2) both to the rest point's y + 0.48 in 0.5 s, (3) spark 1 across to x + 1.13
// and spark 2 to x − 1.18 in 1 s, (4) both to y + 1.25 in 0.5 s, and round again. The rest point
// is (x, y − 0.9) of the object.
//
// Off the interface the numbers are world units. On a UI element a unit is half the icon's
// height on the screen (the object's own when MGIcon is not set), so the sparks circle the icon,
// just past its edges, at any size.

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace game {

class type3Script : public sw::Behaviour<type3Script> {
 public:
  sw::Ref<sw::SceneObject> type3Spark1;
  sw::Ref<sw::SceneObject> type3Spark2;
  sw::Ref<sw::SceneObject> MGIcon;
  float sparkMoveSpeed = 0.0f;  // set to 1 at start
  float posX = 0.0f;
  float posY = 0.0f;

  static void BindMethods(sw::MethodTable<type3Script>& table);

  void OnStart() override;

  void IconScaleIn();
  void IconScaleOut();
  // Starts the sparks' next step of the four, and the one after when it is done.
  void SparkStep();

 private:
  // Moves a spark along one axis (0 x, 1 y) to `offset` units from the rest point, over
  // `seconds`; the other axis stays where it is.
  void MoveSpark(const sw::Ref<sw::SceneObject>& spark, int axis, float offset, float seconds);
  void ScaleIcon(float to);

  float unit_ = 1.0f;
  size_t next_spark_move_ = 0;
};

}  // namespace game
