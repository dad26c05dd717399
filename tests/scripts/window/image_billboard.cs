// A mounted image's state billboard on the client copy of a local pair: a
// post 10 units ahead of a camera looking along +y (200 x 200 pixels at 90
// degrees, 10 pixels a unit there) carries a lamp whose state "Lit" shows
// a white square tinted red, added to the black background, its half size
// stateBillboardScale (1) times the post's scale.  Its "ConstantLight" puts
// the post into "LightSet" on both copies; unmounting it takes the server's
// out.
$camera = "0 0 0 1 0 0 0";

exec("./pixelChecks.cs");

datablock ScopeAlwaysShapeData(PostData) { shapeFile = "shapes/image_post.dts"; };
datablock ShapeBaseImageData(Lamp)
{
   shapeFile = "shapes/image_lamp.dts";
   lightType = "ConstantLight";
   stateName[0] = "Lit";
   stateBillboardTexture[0] = "test/images/square";
   stateBillboardColor[0] = "255 0 0 255";
   stateBillboardScale[0] = 1;
};

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new ScopeAlwaysShape(Post) { dataBlock = PostData; position = "0 10 0"; };
Post.mountImage(Lamp, 0);

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function lit()
{
   echo("client state: " @ ghostOf(Post).getImageState(0));
   echo("in LightSet: " @ LightSet.isMember(Post) @ " " @ LightSet.isMember(ghostOf(Post)));
   testRenderScene($camera, 90, 200, 200, "lit.png");
   check("centre", "lit.png", 100, 100, "255 0 0");
   check("inside the edge", "lit.png", 108, 92, "255 0 0");
   check("outside the edge", "lit.png", 112, 100, "0 0 0");
   Post.setScale("2 2 2");
   schedule(100, 0, doubled);
}

function doubled()
{
   testRenderScene($camera, 90, 200, 200, "doubled.png");
   check("doubled, inside", "doubled.png", 118, 82, "255 0 0");
   check("doubled, outside", "doubled.png", 122, 100, "0 0 0");
   Post.unmountImage(0);
   echo("unmounted, in LightSet: " @ LightSet.isMember(Post));
   schedule(100, 0, dark);
}

function dark()
{
   testRenderScene($camera, 90, 200, 200, "dark.png");
   check("unmounted", "dark.png", 100, 100, "0 0 0");
   Post.delete();
   ServerConnection.delete();
}

schedule(300, 0, lit);
