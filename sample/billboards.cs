// Placed billboards: a torch flame by the gate flickering through its four
// cells (its command restarts the sheet when it reaches the last one) and
// a revolving sign over the path.
function placeSampleBillboards()
{
   new AnimatedBillboardedQuad(SampleTorch)
   {
      position = "2 -2 1.5";
      scale = "0.25 1 0.4";
      textureName = "dovik/data/billboards/torch";
      horizontalCount = 4;
      switchTime = 0.12;
      callbackCommand = "SampleTorch.restart();";
   };
   new fxRenderObject(SampleSign)
   {
      position = "0 6 3";
      Texture = "dovik/data/billboards/sign";
      QuadSize = 1.5;
      QuadRotateSpeed = 45;
   };
}
