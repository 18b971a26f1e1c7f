-- Owner keys and location keys join links, contacts, members and numbers to their owners.

CREATE INDEX ix_individual_surname ON individual (surname, forenames);
CREATE INDEX ix_organisation_company_name ON organisation (company_name);

CREATE INDEX ix_contact_organisation ON contact (organisation_ref);
CREATE INDEX ix_contact_individual ON contact (individual_ref);

CREATE INDEX ix_member_individual ON member (individual_ref);
CREATE INDEX ix_member_organisation ON member (organisation_ref);

CREATE INDEX ix_location_postcode ON location (postcode);
CREATE INDEX ix_location_country ON location (country_ref);

CREATE INDEX ix_individual_loc_owner ON individual_loc (individual_ref);
CREATE INDEX ix_individual_loc_location ON individual_loc (location_ref);
CREATE INDEX ix_organisation_loc_owner ON organisation_loc (organisation_ref);
CREATE INDEX ix_organisation_loc_location ON organisation_loc (location_ref);
CREATE INDEX ix_contact_loc_owner ON contact_loc (contact_ref);
CREATE INDEX ix_contact_loc_location ON contact_loc (location_ref);

CREATE INDEX ix_telephone_individual ON telephone (individual_ref);
CREATE INDEX ix_telephone_organisation ON telephone (organisation_ref);
CREATE INDEX ix_telephone_contact ON telephone (contact_ref);
CREATE INDEX ix_telephone_type ON telephone (type);

CREATE INDEX ix_email_individual ON email (individual_ref);
CREATE INDEX ix_email_organisation ON email (organisation_ref);
CREATE INDEX ix_email_type ON email (type);

CREATE INDEX ix_lookup_type_code ON lookup_type (lookup_type_code);
CREATE INDEX ix_lookup_type ON lookup (lookup_type_ref, lookup_code);

-- Settings, labels and templates are read by name on every form.
CREATE INDEX ix_web_config_name ON web_config (global_config);
CREATE INDEX ix_web_text_label ON web_text (web_text_area, web_text_label, text_id);
CREATE INDEX ix_app_profile_entry ON app_profile (section, entry);
CREATE INDEX ix_web_mailmerge_permission_group ON web_mailmerge_permission (web_mailmerge_group_ref, web_mailmerge_ref);

CREATE INDEX ix_ind_programme_individual ON ind_programme (individual_ref);
CREATE INDEX ix_ind_programme_programme ON ind_programme (programme_ref);
CREATE INDEX ix_ind_period_programme ON ind_period (ind_prog_ref);
CREATE INDEX ix_ind_period_period ON ind_period (period_ref);
CREATE INDEX ix_ind_cpd_period ON ind_cpd (ind_period_ref);
CREATE INDEX ix_ind_cpd_course ON ind_cpd (course_ref);
CREATE INDEX ix_cpd_source_activity ON cpd_source (ind_cpd_ref);
CREATE INDEX ix_cpd_source_object ON cpd_source (object_ref);

CREATE INDEX ix_report_parameter_definition_report ON report_parameter_definition (report_ref);
CREATE INDEX ix_report_page_instance_report ON report_page_instance (report_ref);
CREATE INDEX ix_report_page_instance_parameter_value ON report_page_instance_parameter (report_parameter_ref);
