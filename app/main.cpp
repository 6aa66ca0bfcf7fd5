/*
 * Runs the form on GTK; an escaping std::exception is printed and gives exit status 1.
 */
#include "app/form1.h"
#include "platform/gtk/application.h"

#include <exception>
#include <iostream>

int main(int argc, char* argv[]) {
    try {
        platform::gtk::Application application(argc, argv);
        // Keeps a reference to application, so it must be destroyed first.
        Form1 form(application);
        return application.run();
    } catch (const std::exception& failure) {
        std::cerr << "B: " << failure.what() << '\n';
        return 1;
    }
}
