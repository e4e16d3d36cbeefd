// Varnel.Installer: the console installer stub. It runs its module set-up
// (nothing to prepare) and ends with exit code 0.
int main()
{
    return 0;
}
