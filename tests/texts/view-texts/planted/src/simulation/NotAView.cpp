// Not a view: the finder does not look here.
const char* const Name = "Höjd";
