// The presentation room's parts each have a file of their own beside this one.
