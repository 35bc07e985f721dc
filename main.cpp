/*
 * Runs the form: the runner gets its info and a factory taking the backend.
 */
#include <memory>

#include "chase/form1.h"
#include "forms/sdl/application.h"

int main()
{
    return forms::sdl::runApplication(Form1::programInfo(),
                                      [](forms::Backend& backend) { return std::make_unique<Form1>(backend); });
}
