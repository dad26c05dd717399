// Meshes always draw through the render device's buffers; the switch only
// flips and reports, and takes any arguments.
toggleVertexBufferObjects();
toggleVertexBufferObjects("ignored", 2);
toggleVertexBufferObjects();
// Shapes loaded from now on take their textures from this folder.
setShapeTexturePath("art/textures");
echo("done");
