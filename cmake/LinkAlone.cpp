// Linked with every object of one layer and only the layers below it: a call
// that points up is left undefined and fails the build. Never run.
int main()
{
    return 0;
}
